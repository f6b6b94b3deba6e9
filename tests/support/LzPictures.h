#pragma once
// Rows of 1-bit pictures of any size for the picture packer's tests and its
// benchmark: the kinds whose packing grew faster than their size, and those
// that mix dense and blank or periodic stretches. 1 is a
// printed dot, the leftmost dot of a byte its top bit.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace testsupport {

using PictureBytes = std::vector<unsigned char>;

// A smooth grey photo dithered by error diffusion, as near square as `bytes`
// allows (rows of a whole number of bytes, the last row cut).
inline PictureBytes SmoothDitheredPhoto(size_t bytes)
{
    const size_t width = std::max<size_t>(8, size_t(std::sqrt(double(bytes) * 8)) / 8 * 8);
    const size_t rowBytes = width / 8, rows = (bytes + rowBytes - 1) / rowBytes;
    std::vector<float> across(width), diagonal(width + rows + 1);
    for (size_t x = 0; x < width; ++x)
        across[x] = float(std::sin(double(x) / 90.0));
    for (size_t i = 0; i < diagonal.size(); ++i)
        diagonal[i] = float(std::sin(double(i) / 33.0));
    auto fill = [&](std::vector<float>& row, size_t y) {
        const float down = float(std::cos(double(y) / 70.0));
        for (size_t x = 0; x < width; ++x)
            row[x + 1] = 0.5f + 0.25f * across[x] * down + 0.2f * diagonal[x + y];
        row[0] = row[width + 1] = 0;
    };
    PictureBytes picture(rowBytes * rows);
    std::vector<float> current(width + 2), next(width + 2);
    fill(current, 0);
    for (size_t y = 0; y < rows; ++y) {
        fill(next, y + 1);
        unsigned char* line = picture.data() + y * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            const float grey = current[x + 1], white = grey < 0.5f ? 0.f : 1.f;
            if (white == 0.f)
                line[x / 8] |= (unsigned char)(0x80 >> (x % 8));
            const float error = grey - white;
            current[x + 2] += error * 7 / 16;
            next[x] += error * 3 / 16;
            next[x + 1] += error * 5 / 16;
            next[x + 2] += error / 16;
        }
        std::swap(current, next);
    }
    picture.resize(bytes);
    return picture;
}

// Every dot at random.
inline PictureBytes NoisePicture(size_t bytes, unsigned seed = 3)
{
    PictureBytes picture(bytes);
    std::mt19937 random(seed);
    for (auto& byte : picture)
        byte = (unsigned char)random();
    return picture;
}

// One row of a barcode 1200 dots wide, bars and gaps of one to four modules
// of 3 dots between white margins, stretched tall: every row the same.
inline PictureBytes TallBarcode(size_t bytes)
{
    constexpr size_t rowBytes = 150;
    PictureBytes row(rowBytes);
    std::mt19937 random(2);
    for (size_t x = 40; x < 1200 - 60;) {
        const size_t bar = 3 * (1 + random() % 4), gap = 3 * (1 + random() % 4);
        for (size_t i = x; i < x + bar && i < 1200 - 60; ++i)
            row[i / 8] |= (unsigned char)(0x80 >> (i % 8));
        x += bar + gap;
    }
    PictureBytes picture(bytes);
    for (size_t i = 0; i < bytes; ++i)
        picture[i] = row[i % rowBytes];
    return picture;
}

// A line of letters (strokes, corners and rings) 40 rows high and 1200 dots
// wide, again and again, each line moved right by 13 dots more than the one
// before, modulo 64: lines 8 dots apart in their move are the same bytes
// shifted by whole bytes, and the 64th line after one is the same again.
inline PictureBytes ShiftedTextRows(size_t bytes)
{
    constexpr size_t rowBytes = 150, lineRows = 40, width = rowBytes * 8;
    constexpr long size = 32, top = 4;
    std::mt19937 random(1);
    std::vector<int> letters;
    for (long x = 20; x + size < long(width) - 100; x += size * 3 / 4)
        letters.push_back(int(random() % 4));
    auto line = [&](long shift) {
        PictureBytes band(rowBytes * lineRows);
        auto box = [&](long x0, long y0, long w, long h) {
            for (long y = std::max(y0, 0l); y < y0 + h && y < long(lineRows); ++y)
                for (long x = std::max(x0, 0l); x < x0 + w && x < long(width); ++x)
                    band[size_t(y) * rowBytes + size_t(x) / 8] |= (unsigned char)(0x80 >> (x % 8));
        };
        long x = 20 + shift;
        for (int letter : letters) {
            if (letter == 0) {
                box(x + size / 3, top, 5, size);
            } else if (letter == 1) {
                box(x, top, 5, size);
                box(x, top + size - 5, size / 2, 5);
            } else if (letter == 2) {
                for (int step = 0; step < 315; ++step) {
                    const double angle = step * 0.02;
                    box(x + size / 4 + long(size / 4 * std::cos(angle)),
                        top + size / 2 + long(size / 2 * std::sin(angle)), 4, 4);
                }
            }
            x += size * 3 / 4;
        }
        return band;
    };
    std::vector<PictureBytes> lines;
    for (long k = 0; k < 64; ++k)
        lines.push_back(line(k * 13 % 64));
    PictureBytes picture;
    picture.reserve(bytes + rowBytes * lineRows);
    for (size_t k = 0; picture.size() < bytes; ++k)
        picture.insert(picture.end(), lines[k % 64].begin(), lines[k % 64].end());
    picture.resize(bytes);
    return picture;
}

// Every dot at random in the first `noisy` bytes, none after them: a scan or
// a photo at the top of a picture that is blank below.
inline PictureBytes NoiseThenBlank(size_t bytes, size_t noisy, unsigned seed = 11)
{
    PictureBytes picture = NoisePicture(std::min(noisy, bytes), seed);
    picture.resize(bytes, 0);
    return picture;
}

// Blank for the first `blank` bytes, every dot at random after them.
inline PictureBytes BlankThenNoise(size_t bytes, size_t blank, unsigned seed = 12)
{
    PictureBytes picture(std::min(blank, bytes), 0);
    const PictureBytes noise = NoisePicture(bytes - picture.size(), seed);
    picture.insert(picture.end(), noise.begin(), noise.end());
    return picture;
}

// `period` random bytes over and over, with about one byte in `speckEvery`
// set at random: a pattern with specks of dust, where every place repeats
// and the specks end the matches.
inline PictureBytes PeriodicWithSpecks(size_t bytes, size_t period, size_t speckEvery = 1000,
                                       unsigned seed = 13)
{
    std::mt19937 random(seed);
    PictureBytes pattern(period);
    for (auto& byte : pattern)
        byte = (unsigned char)random();
    PictureBytes picture(bytes);
    for (size_t i = 0; i < bytes; ++i)
        picture[i] = pattern[i % period];
    for (size_t i = random() % speckEvery; i < bytes; i += 1 + random() % (2 * speckEvery - 1))
        picture[i] = (unsigned char)random();
    return picture;
}

// Rows of 150 bytes of one random pattern, moved 7 bytes on (round the row)
// every 40 rows, and every 64th row of noise instead.
inline PictureBytes ShiftedPatternRows(size_t bytes, unsigned seed = 14)
{
    constexpr size_t rowBytes = 150, rowsAShift = 40, shift = 7, noisyRow = 64;
    std::mt19937 random(seed);
    PictureBytes pattern(rowBytes);
    for (auto& byte : pattern)
        byte = (unsigned char)random();
    PictureBytes picture(bytes);
    for (size_t row = 0; row * rowBytes < bytes; ++row) {
        const size_t moved = row / rowsAShift * shift;
        for (size_t x = 0; x < rowBytes && row * rowBytes + x < bytes; ++x)
            picture[row * rowBytes + x] =
                row % noisyRow == noisyRow - 1 ? (unsigned char)random() : pattern[(x + moved) % rowBytes];
    }
    return picture;
}

// A scan of sparse dots (one in 16 printed) in its top half, blank below.
inline PictureBytes ScanWithBlankHalf(size_t bytes, unsigned seed = 15)
{
    PictureBytes picture(bytes, 0);
    std::mt19937 random(seed);
    for (size_t i = 0; i < bytes / 2; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (random() % 16 == 0)
                picture[i] |= (unsigned char)(0x80 >> bit);
    return picture;
}

} // namespace testsupport
