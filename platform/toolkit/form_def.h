#pragma once
// A window's static definition: the data the toolkit builds the window from.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/control_ref.h"

namespace mx::tk {

// Colours are 0x00BBGGRR. kDefaultColour means the kind's own default
// (button face for backgrounds, black text).
constexpr std::int32_t kDefaultColour = -1;

struct FontSpec {
    int pixel_height = 0;  // 0: the default user-interface font
    bool bold = false;
};

enum class SuperLook { Raised, Flat };

struct ControlSpec {
    std::string name;
    ControlKind kind = ControlKind::Label;
    std::string parent;  // "" = the window; otherwise a group box's name
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    bool visible = true;
    bool takes_focus = false;
    bool checked = false;  // check box
    FontSpec font;
    std::int32_t text_colour = kDefaultColour;
    std::int32_t back_colour = kDefaultColour;
    // Super buttons: the look and the three colour pairs (text, background).
    SuperLook look = SuperLook::Raised;
    std::int32_t hover_text = kDefaultColour;
    std::int32_t hover_back = kDefaultColour;
    std::int32_t focus_text = kDefaultColour;
    std::int32_t focus_back = kDefaultColour;
    bool wraps = false;  // labels: wrap at word boundaries from the top
    // Check boxes and radio buttons: text from the top (else centred vertically); their
    // text always wraps when too wide.
    bool text_from_top = false;
    // Super buttons: the palette's button colours replace the normal pair while set.
    bool system_colours = false;
};

// A control with its place, size and caption; every other field keeps its default.
inline ControlSpec PlacedControl(std::string name, ControlKind kind, int left, int top, int width,
                                 int height, std::string caption) {
    ControlSpec def;
    def.name = std::move(name);
    def.kind = kind;
    def.left = left;
    def.top = top;
    def.width = width;
    def.height = height;
    def.caption = std::move(caption);
    return def;
}

struct WindowSpec {
    std::string name;
    std::string caption;
    int outer_width = 0;  // frame and title bar included
    int outer_height = 0;
    std::string icon_resource;          // a Qt resource path, e.g. ":/mockexam/icon.png"
    std::vector<ControlSpec> controls;  // in focus (Tab) order
};

}  // namespace mx::tk
