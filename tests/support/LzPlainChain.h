#pragma once
// The fast picture packer's search as plainly as it can be written: a pair
// table and a chain of every earlier place with the same two bytes, followed
// nearest first to its end at every place, each place compared byte by byte.
// The packer's searches take every short cut they can; their streams must be
// this one's, byte for byte. It costs time in proportion to the places it
// compares, so it serves inputs up to a few hundred kilobytes; its unit is
// compiled optimized and without the sanitizers' checks, so that the tests
// keep their inputs in every build.
#include <vector>

namespace testsupport {

std::vector<unsigned char> PlainChainPack(const std::vector<unsigned char>& in);

} // namespace testsupport
