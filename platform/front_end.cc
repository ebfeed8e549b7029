/*
 * Keeps the one current front end, chosen lazily on first use; installing a different one closes
 * the previous one first.
 */
#include "platform/front_end.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/headless.h"
#include "platform/terminal.h"

namespace platform {

namespace {

const FrontEnd* g_current = nullptr;

const FrontEnd* Choose() {
  const char* ui = std::getenv("CORVANE_UI");
  const std::string_view choice = ui != nullptr ? ui : "";
  bool terminal = isatty(0) && isatty(1);
  if (choice == "terminal") terminal = true;
  if (choice == "headless") terminal = false;
  // The environment choice overrides the isatty test, and a terminal that fails to start yields
  // null, so headless is chosen instead.
  const FrontEnd* chosen = terminal ? StartTerminal() : nullptr;
  return chosen != nullptr ? chosen : StartHeadless();
}

}  // namespace

const FrontEnd& CurrentFrontEnd() {
  if (g_current == nullptr) g_current = Choose();
  return *g_current;
}

void UseFrontEnd(const FrontEnd* front_end) {
  if (g_current != nullptr && g_current != front_end) g_current->close();
  g_current = front_end;
}

}  // namespace platform
