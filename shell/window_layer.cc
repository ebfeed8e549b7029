#include "shell/window_layer.h"

#include <algorithm>
#include <array>

#include "foundation/env_slots.h"
#include "foundation/removed_feature.h"
#include "foundation/string_area.h"
#include "shell/paths/folders.h"

namespace rt {

namespace {

constexpr uint16_t kMaxFonts = 8;

struct WindowLayerState {
  void* instance = nullptr;
  uint16_t screen_width = 0;
  uint16_t screen_height = 0;
  uint16_t font_count = 0;
  std::array<FontSpec, kMaxFonts> fonts{};
};

WindowLayerState state;

}  // namespace

void SetProgramInstance(void* instance) { state.instance = instance; }

void SetScreenArea(uint16_t width, uint16_t height) {
  state.screen_width = width;
  state.screen_height = height;
}

uint16_t RegisterFont(uint16_t height, uint16_t width, uint16_t weight, TextSlice face) {
  if (state.font_count == kMaxFonts || face.is_error()) return err::Any;
  FontSpec& font = state.fonts[state.font_count];
  font.height = height;
  font.width = width;
  font.weight = weight;
  size_t n = std::min<size_t>(face.len, sizeof font.face - 1);
  std::copy_n(face.ptr, n, font.face);
  font.face[n] = '\0';
  return state.font_count++;
}

const FontSpec* ApplicationFont(uint16_t n) {
  return n < state.font_count ? &state.fonts[n] : nullptr;
}

// Reading the file needs parameter blocks, which are still to come.
Code LoadFontFile() {
  AreaMark mark;
  if (FindInFolders(EnvGet(0, slot::kDataFolders), T("KVFONT.PPN")).empty()) return err::Any;
  return FeatureRemoved("LoadFontFile");
}

// Menu windows are still to come.
Code OpenStartMenu(TextSlice) { return FeatureRemoved("OpenMenuWindow"); }

// No window can be open yet, so the loop has nothing to pump.
void RunMessageLoop(void*) {}

uint16_t OpenWindowCount() { return 0; }

void WindowLayerReset() { state = WindowLayerState{}; }

}  // namespace rt
