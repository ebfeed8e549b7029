/*
 * Keeps one process-wide queue of posted messages and a list of timers, both in the function-local
 * state behind Q. PeekMessage scans posted messages first, dropping those whose window no longer
 * exists, and only when none matches the filter does it make a kTimer from the most overdue timer;
 * taking that timer restarts its period from now. DispatchMessage routes a timer message to its
 * TimerProc when one was given and otherwise sends it to the window procedure. WaitForInput hands
 * the front end the delay to the nearest timer so its wait ends in time.
 */
#include "platform/message_queue.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/front_end.h"
#include "platform/windows.h"

namespace platform {

namespace {

struct Timer {
  WindowId window = 0;
  uint32_t id = 0;
  uint32_t interval = 0;
  int64_t due = 0;
  TimerProc procedure = nullptr;
};

struct Queue {
  std::deque<Message> messages;
  std::vector<Timer> timers;
};

Queue& Q() {
  static Queue queue;
  return queue;
}

bool Matches(WindowId window, WindowId filter) {
  // A filter matches its own window and any window below it in the parent chain; 0 matches every
  // window.
  if (filter == 0) return true;
  for (WindowId w = window; w != 0; w = Parent(w)) {
    if (w == filter) return true;
  }
  return false;
}

void DropDeadTimers() {
  std::vector<Timer>& timers = Q().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [](const Timer& t) { return !IsWindow(t.window); }),
               timers.end());
}

// The due timer for `filter` that is the most overdue.
Timer* DueTimer(WindowId filter) {
  DropDeadTimers();
  const int64_t now = CurrentFrontEnd().now_ms();
  Timer* due = nullptr;
  for (Timer& t : Q().timers) {
    // On equal due times the timer earlier in the list, the one set or restarted longest ago,
    // wins.
    if (t.due <= now && Matches(t.window, filter) && (due == nullptr || t.due < due->due)) {
      due = &t;
    }
  }
  return due;
}

}  // namespace

bool PostMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (Q().messages.size() >= kMaxQueuedMessages) return false;
  Q().messages.push_back(Message{window, message, wparam, lparam});
  return true;
}

void PostQuit(WindowId window) {
  PostMessage(window, msg::kQuit, 0, 0);
}

bool PeekMessage(Message* out, WindowId filter, bool remove) {
  std::deque<Message>& messages = Q().messages;
  for (auto it = messages.begin(); it != messages.end();) {
    // A thread message (window 0) belongs to every loop.
    if (it->window != 0 && !IsWindow(it->window)) {
      it = messages.erase(it);
      continue;
    }
    if (it->window == 0 || Matches(it->window, filter)) {
      *out = *it;
      if (remove) messages.erase(it);
      return true;
    }
    ++it;
  }
  Timer* timer = DueTimer(filter);
  if (timer == nullptr) return false;
  *out = Message{timer->window, msg::kTimer, timer->id, 0};
  // Only a removing peek restarts the period, so peeking without removing keeps reporting the same
  // due timer. Example: interval 500, taken at 1200, gives next due 1700 however late it was.
  if (remove) timer->due = CurrentFrontEnd().now_ms() + timer->interval;
  return true;
}

void TranslateMessage(const Message& message) {
  if (message.message != msg::kKeyDown || (message.lparam & mod::kCtrl) != 0) return;
  switch (message.wparam) {
    case key::kEnter:
    case key::kEsc:
    case key::kTab:
    case key::kBackspace:
    case key::kSpace:
      PostMessage(message.window, msg::kChar, message.wparam, 0);
      break;
    default:
      break;
  }
}

intptr_t DispatchMessage(const Message& message) {
  if (message.window == 0) return 0;
  if (message.message == msg::kTimer) {
    for (const Timer& t : Q().timers) {
      if (t.window != message.window || t.id != message.wparam || t.procedure == nullptr) continue;
      const TimerProc procedure = t.procedure;  // it may stop its own timer
      procedure(message.window, t.id);
      return 0;
    }
  }
  return SendMessage(message.window, message.message, message.wparam, message.lparam);
}

void DiscardMessages() {
  Q().messages.clear();
}

size_t WaitingMessages() {
  return Q().messages.size();
}

bool SetTimer(WindowId window, uint32_t id, uint32_t ms, TimerProc procedure) {
  if (!IsWindow(window)) return false;
  // Restarting clears the old entry first, so each window and id pair has at most one timer.
  KillTimer(window, id);
  Q().timers.push_back(Timer{window, id, ms, CurrentFrontEnd().now_ms() + ms, procedure});
  return true;
}

void KillTimer(WindowId window, uint32_t id) {
  std::vector<Timer>& timers = Q().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.window == window && t.id == id; }),
               timers.end());
}

int64_t NextTimerDelay() {
  DropDeadTimers();
  const std::vector<Timer>& timers = Q().timers;
  if (timers.empty()) return -1;
  int64_t due = timers.front().due;
  for (const Timer& t : timers) due = std::min(due, t.due);
  // An overdue timer gives 0, not a negative delay: due 1000 at now 1200 gives 0.
  return std::max<int64_t>(due - CurrentFrontEnd().now_ms(), 0);
}

void WaitForInput() {
  // A waiting message returns at once.
  if (!Q().messages.empty()) return;
  CurrentFrontEnd().wait(NextTimerDelay());
}

void ResetMessageQueue() {
  Q().messages.clear();
  Q().timers.clear();
}

}  // namespace platform
