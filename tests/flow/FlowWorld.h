// The game as it runs: the real shell windows, resources and the fixture level set, driven in the
// windowing layer's scripted mode. Each test starts with an empty settings file at level 1.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripted.h"
#include "win16.h"

class FlowWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A "Level%d" record as the settings file holds it ("PW" or "PW,T,S"); null deletes it.
    static void Record(int level, const char* value);
    static std::string RecordOf(int level);
    static void SetHighest(int level);
    static std::string Setting(const char* key);

    // Runs one dialog by its handler; then answers every further box or dialog with its default.
    static void OnNextModal(scripted::ModalHandler handler) { scripted::QueueHandler(std::move(handler)); }
    // The modals shown since the last ClearModalLog, as "box: TEXT" or "dialog: TEMPLATE".
    static std::vector<std::string> Modals();
    // Level starts seen since SetUp, as "L" for a fresh start and "L restart" for a restart.
    std::vector<std::string> starts;

    void Pump();
    // Dismisses a start-of-level banner with a key and answers what holds play then.
    int16_t BusyAfterBanner();
};

// The texts of a dialog's controls, read in a handler.
std::string Text(HWND dialog, int id);
std::vector<std::string> ListLines(HWND dialog, int id);
