#pragma once
// Checks that an action raises a runtime exception of class E with exactly
// the given message:
//   EXPECT_TRUE(Raises<EConvertError>([] { StrToInt("x"); }, "'x' is not a valid integer value"));
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <type_traits>

template <class E, class F>::testing::AssertionResult Raises(F&& action, const AnsiString& message)
{
    try {
        action();
    } catch (const Exception& e) {
        if constexpr (!std::is_same_v<E, Exception>) {
            if (!dynamic_cast<const E*>(&e))
                return ::testing::AssertionFailure()
                       << "raised " << e.ClassName() << " \"" << e.Message << "\"";
        }
        if (e.Message != message)
            return ::testing::AssertionFailure()
                   << "raised \"" << e.Message << "\" instead of \"" << message << "\"";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "raised nothing";
}
