// The film tool's commands:
//
//   film encode [--rate N] [--half] [--key N] [--threshold X] [--sound S.pcm]
//               <film.mvi> <picture>...
//       makes a film of 8-bit PCX pictures with the desktop's recorder. A
//       picture name holding a printf number ("frame%03d.pcx") stands for
//       the numbered pictures from 0 up to the first that does not exist.
//       --rate: frames per second (15); --half: a half-width film; --key: a
//       whole frame at least every N chunks; --threshold: the palette
//       reduction's distance (3; 0: none); --sound: a 22050 Hz sample record
//       (.pcm) played on both channels.
//   film info <film.mvi>
//       prints the header words and the chunk table.
//   film decode <film.mvi> <prefix>
//       writes every picture as <prefix>NNN.pcx with the palette in force;
//       a half-width film's pictures are widened through its blend table as
//       the screen shows them.
//
// Exit codes: 0 done, 1 failed (a rejected film, a bad picture), 2 usage.
#pragma once

namespace filmtool {

int RunFilmTool(int argc, char** argv);

} // namespace filmtool
