// Sentence files: numbered texts as plain text, entries "#<id>{<text>}".
//
// Entries are separated by '#'; each is a decimal id, '{', the text, '}' and
// any separator text (typically a line end) up to the next '#'. A text keeps
// letters, digits, punctuation, space and the code page 437 letters
// 81h, 84h, 8Eh, 94h, 99h, 9Ah and E1h (ü ä Ä ö Ö Ü ß), as bytes; every other
// byte (line ends, tabs, other bytes from 80h up) is dropped.
#pragma once

class IdCollection;

// Reads the named sentence file (found through the search path) into the
// collection as TextStrings by id; ids already present keep their text.
// Returns 1; 0 after printing "ERROR: could not load file <name>" when the
// file is found in neither search-path entry (the collection is unchanged).
int ReadSentenceFile(const char* name, IdCollection& into);
