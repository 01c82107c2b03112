// The film tool's commands:
//
//   film encode [--rate N] [--half] [--key N] [--threshold X] [--sound S.pcm]
//               <film.mvi> <picture>...
//       makes a film of 8-bit PCX pictures with the desktop's recorder. A
//       picture name holding a number field ("frame%03d.pcx") stands for
//       the numbered pictures from 0 up to the first that does not exist:
//       one field, "%d", with a width (1 to 255; "%3d" fills with blanks)
//       and zero fill ("%03d") where given, and "%%" for a percent sign;
//       zeros after the "%" are one zero fill, as printf reads them
//       ("%003d" is "%03d", "%00d" is "%d").
//       --rate: frames per second (15; 1 to 2147483647, the header's word);
//       --half: a half-width film; --key: a whole frame at least every N
//       chunks (0 to 4294967295; 0: none forced); --threshold: the palette
//       reduction's distance (3; 0: none; a decimal of 0 or more); --sound:
//       a 22050 Hz sample record (.pcm) played on both channels.
//   film info <film.mvi>
//       prints the header words and the chunk table.
//   film decode <film.mvi> <prefix>
//       writes every picture as <prefix>NNN.pcx with the palette in force;
//       a half-width film's pictures are widened through its blend table as
//       the screen shows them.
//
// Exit codes: 0 done (--help: the usage), 1 failed (a rejected film, a bad
// picture, a picture decode cannot write), told in one line on the error
// output, 2 a usage error, told in one line naming the word with the usage
// after it, on the error output, before anything is read or written: an
// unknown command or option, a value that is no number of its kind, a
// picture name with any other "%" (a second field, "%s", "%n", "%%"
// without a field, a width beyond 255), a film or a prefix whose folder is
// not there.
#pragma once

namespace filmtool {

int RunFilmTool(int argc, char** argv);

} // namespace filmtool
