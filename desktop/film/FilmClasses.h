// The film library's part of the class-tag factory: MiniMovie (tag 1034).
// The desktop's start-up registers it with the engine's classes.
#pragma once

void RegisterFilmClasses();
