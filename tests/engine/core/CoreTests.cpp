#include <gtest/gtest.h>

#include "engine/core/Delegate.h"

TEST(Smoke, Builds) { SUCCEED(); }
