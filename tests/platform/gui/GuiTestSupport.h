#pragma once
// What the window and control tests share: the application object made
// once, message boxes answered without a screen, and pumping the event
// loop until something has happened.
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace guitest {

// Runs the event loop until Done holds; false when it does not within a
// generous limit (only a broken program waits that long).
inline bool PumpUntil(const std::function<bool()>& Done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets queued work (posted messages, deferred deletes, repaints) happen.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Boxes.clear();
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(request);
            return Answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxAnswerer({});
        Settle();
    }
    // Every box the code under test showed, and the answer each one gets.
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = IDOK;
};

} // namespace guitest
