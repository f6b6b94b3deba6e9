#pragma once

// Steps the end-to-end tests share: waiting by polling, keeping screenshots
// in the test output, reading back what the program wrote, and finding the
// label window's work area on a screenshot.

#include "tests/support/TempHome.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace e2e {

// The grey of the label window's work area around the label.
constexpr QRgb WorkArea = 0xFFC0C0C0;

inline void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Asks `done` every 50 ms until it holds or `timeoutMs` has passed.
template <class Condition> bool WaitUntil(Condition done, int timeoutMs = 20000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        Pause(50);
    }
    return true;
}

// Keeps a screenshot under `name` in the test output.
inline void Save(const QImage& shot, const std::string& name)
{
    shot.save(QString::fromStdString((testsupport::TestOutput() / name).string()));
}

inline std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The top-left corner of the label window's grey work area: the first row
// with a long run of its colour.
inline std::optional<QPoint> FindWorkArea(const QImage& shot)
{
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0, run = 0; x < shot.width(); ++x) {
            run = shot.pixel(x, y) == WorkArea ? run + 1 : 0;
            if (run == 200)
                return QPoint(x - 199, y);
        }
    return std::nullopt;
}

} // namespace e2e
