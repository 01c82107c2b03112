// Sentence files: plain ones, a hash at the very start and right after a
// brace, the umlauts the tokenizer keeps, and unbalanced braces.
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

using namespace fixturegen;

namespace fuzzseeds {

void WriteSentenceSeeds(SeedDir& dir)
{
    dir.SaveText("two", SentenceFile({{1, "Guten Tag"}, {2, "Hallo, Welt!"}}));
    dir.SaveText("starts-with-hash", SentenceFile({{1, "a"}, {2, "b"}}, "", "\n"));
    dir.SaveText("hash-after-brace", SentenceFile({{1, "a"}, {2, "b"}, {3, "c"}}, "x\n", ""));
    dir.SaveText("umlauts", SentenceFile({{5, "Gr\x81\xE1\t Gott \x84\x8E\x94\x99\x9A\xA0"}}));
    dir.SaveText("odd", "x#1{}#-2{a{b}}}#{c\n#3");
}

} // namespace fuzzseeds
