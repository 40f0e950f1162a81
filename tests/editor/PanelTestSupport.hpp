#pragma once

#include <vector>

#include "TestSupport.hpp"
#include "editor/PropertyPanel.hpp"

class Window;

// A property panel in an editor-sized window of its own, with the game's
// theme for its labels and fields. Records the ids its handler is given.
class PanelTest : public SdlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Hands every id the panel reports to `inputs`.
    void listen(PropertyPanel* panel);
    void takeInput(int id) { inputs.push_back(id); }

    Window* editor = nullptr;
    PropertyPanel::Colours colours{};
    std::vector<int> inputs;
};
