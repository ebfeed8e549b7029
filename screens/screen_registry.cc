/*
 * Keeps a fixed table of screen definitions, and stamps each slot with a registration serial.
 * RegisterScreen moves a definition into the first free slot and gives it the next serial.
 * FindScreen returns the used slot with the key name and the highest serial. ReleaseScreen counts
 * use_count down and clears the slot at its last use, dropping the current-screen index if it
 * pointed there.
 */
#include <array>

#include "foundation/text.h"
#include "screens/screen_def.h"

namespace rt {

namespace {

std::array<ScreenDef, kMaxScreens> g_screens;
uint16_t g_current = kNoScreen;
// Registration order, so that the newest of two equal key names wins.
std::array<uint32_t, kMaxScreens> g_serial{};
uint32_t g_next_serial = 1;

}  // namespace

TextSlice PartText(const ScreenDef& screen, BlockPart part) {
  // A part that reaches past the screen's texts gives empty text instead of bytes outside them.
  if (part.offset + part.len > screen.texts.size()) return T("");
  return MakeText(screen.texts.data() + part.offset, part.len);
}

TextSlice BlockText(const ScreenDef& screen) {
  return TextOf(screen.block);
}

uint16_t FindScreen(TextSlice key_name) {
  uint16_t found = kNoScreen;
  for (uint16_t i = 0; i < kMaxScreens; i++) {
    const ScreenDef& s = g_screens[i];
    if (!s.used || View(key_name) != s.key_name) continue;
    // Example: slot 3 with serial 5 and slot 1 with serial 9 both match, and slot 1 wins.
    if (found == kNoScreen || g_serial[i] > g_serial[found]) found = i;
  }
  return found;
}

uint16_t RegisterScreen(ScreenDef&& screen) {
  for (uint16_t i = 0; i < kMaxScreens; i++) {
    if (g_screens[i].used) continue;
    g_screens[i] = std::move(screen);
    g_screens[i].used = true;
    g_serial[i] = g_next_serial++;
    return i;
  }
  return kNoScreen;
}

ScreenDef* ScreenAt(uint16_t index) {
  if (index >= kMaxScreens || !g_screens[index].used) return nullptr;
  return &g_screens[index];
}

void ReleaseScreen(uint16_t index) {
  ScreenDef* s = ScreenAt(index);
  if (s == nullptr) return;
  if (s->use_count > 1) {
    s->use_count--;
    return;
  }
  *s = ScreenDef{};
  if (g_current == index) g_current = kNoScreen;
}

uint16_t ScreenCount() {
  uint16_t n = 0;
  for (const ScreenDef& s : g_screens) {
    if (s.used) n++;
  }
  return n;
}

uint16_t CurrentScreen() {
  return g_current;
}
void SetCurrentScreen(uint16_t index) {
  g_current = index;
}

}  // namespace rt
