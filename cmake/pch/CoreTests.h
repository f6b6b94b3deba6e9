// Test programs that use Qt Core only: cmake/pch/Core.h and GoogleTest.
#pragma once

#include "Core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
