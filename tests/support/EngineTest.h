#pragma once
// Test fixture: a fresh harness per test; an error in the log that the test did not expect fails it.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(eng::testing::HarnessOptions options = {}) : h(std::move(options)) {}
    void TearDown() override {
        const std::string unexpected = h.UnexpectedErrorsText();
        if (!unexpected.empty()) ADD_FAILURE() << "unexpected errors in the log:\n" << unexpected;
    }
    eng::testing::Harness h;
};
