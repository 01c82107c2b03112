// The stations and story's part of the class-tag factory: Station (tag
// 1036, an empty record). The desktop's start-up registers it with the
// engine's classes.
#pragma once

void RegisterWorldClasses();
