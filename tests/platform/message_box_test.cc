#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::BoxAnswer;
using platform::BoxKind;

TEST(MessageBoxTest, PrintsTheLineAndTakesTheFirstButton) {
  const struct {
    BoxKind kind;
    BoxAnswer answer;
  } cases[] = {
      {BoxKind::Ok, BoxAnswer::Ok},
      {BoxKind::OkCancel, BoxAnswer::Ok},
      {BoxKind::RetryCancel, BoxAnswer::Retry},
      {BoxKind::YesNo, BoxAnswer::Yes},
      {BoxKind::YesNoCancel, BoxAnswer::Yes},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    BoxAnswer answer = platform::MessageBox("Error", "File Not Found", c.kind);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: File Not Found\n");
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(MessageBoxTest, WritesBytesAsTheyAre) {
  const std::string text("Se\xF1or\0x", 8);  // Windows-1252, and a NUL
  ::testing::internal::CaptureStderr();
  platform::MessageBox("", text, BoxKind::Ok);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": " + text + "\n");
}

}  // namespace
