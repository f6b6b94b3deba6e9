// Test programs that use Qt Widgets: cmake/pch/Widgets.h and GoogleTest.
#pragma once

#include "Widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
