// Window system: the message queue, timers and waiting for input.
//
// Posted messages are taken in order. Timers never queue: a due timer gives
// one kTimer when no posted message is waiting for the window asked about,
// and its next period starts then. Messages for a window that is gone are
// dropped when taken. The queue holds at most kMaxQueuedMessages; a post
// beyond that is refused, so a runaway poster cannot exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window_types.h"

namespace platform {

inline constexpr size_t kMaxQueuedMessages = 65536;

// False when the queue is full.
bool PostMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Posts kQuit for the window (0: for the thread).
void PostQuit(WindowId window);
// The next message for `filter` and the controls inside it (0: any); false
// when none is waiting. `remove` takes it out of the queue.
bool PeekMessage(Message* out, WindowId filter, bool remove);
// A key down of Enter, Esc, Tab, Backspace or Space (without Ctrl) also
// posts the character it types to the same window.
void TranslateMessage(const Message& message);
// Sends the message to its window's procedure; 0 for a thread message.
intptr_t DispatchMessage(const Message& message);
// Drops every waiting message.
void DiscardMessages();
size_t WaitingMessages();

// Starts (or restarts) timer `id` of the window, every `ms` milliseconds.
// With a procedure, dispatching the timer's kTimer calls it instead of the
// window's procedure, so a lower layer can poll on any window.
using TimerProc = void (*)(WindowId window, uint32_t id);
bool SetTimer(WindowId window, uint32_t id, uint32_t ms, TimerProc procedure = nullptr);
void KillTimer(WindowId window, uint32_t id);
// Milliseconds from now to the next timer, or -1 when there is none.
int64_t NextTimerDelay();

// Lets the front end deliver input: returns when it has posted something,
// when a timer is due, or when it gave up waiting (the headless script
// ended). Never blocks while a message is waiting.
void WaitForInput();

// Forgets queue and timers (at shutdown).
void ResetMessageQueue();

}  // namespace platform
