/*
 * Checks MessageBox under the headless front end with no script. Each box writes "title: text" and
 * a newline to stderr with its bytes unchanged. It returns its kind's first button, except NoYes,
 * which returns No. HasButton is checked against the buttons of each kind. SetUp installs the
 * front end before every case, and TearDown removes it.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace {

using platform::BoxAnswer;
using platform::BoxKind;

// Without a script every box takes the first button of its kind.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::StartHeadlessWith(nullptr, false); }
  void TearDown() override { platform::UseFrontEnd(nullptr); }
};

TEST_F(MessageBoxTest, PrintsTheLineAndTakesTheFirstButton) {
  const struct {
    BoxKind kind;
    BoxAnswer answer;
  } cases[] = {
      {BoxKind::Ok, BoxAnswer::Ok},
      {BoxKind::OkCancel, BoxAnswer::Ok},
      {BoxKind::RetryCancel, BoxAnswer::Retry},
      {BoxKind::YesNo, BoxAnswer::Yes},
      {BoxKind::YesNoCancel, BoxAnswer::Yes},
      // A question whose Yes cannot be undone defaults to No.
      {BoxKind::NoYes, BoxAnswer::No},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    BoxAnswer answer = platform::MessageBox("Error", "File Not Found", c.kind);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: File Not Found\n");
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(MessageBoxTest, WritesBytesAsTheyAre) {
  // The length is given so the NUL and the x after it stay in the string.
  const std::string text("Se\xF1or\0x", 8);  // Windows-1252, and a NUL
  ::testing::internal::CaptureStderr();
  platform::MessageBox("", text, BoxKind::Ok);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": " + text + "\n");
}

TEST_F(MessageBoxTest, KnowsTheButtonsOfEachKind) {
  EXPECT_TRUE(platform::HasButton(BoxKind::YesNoCancel, BoxAnswer::Cancel));
  EXPECT_FALSE(platform::HasButton(BoxKind::YesNo, BoxAnswer::Cancel));
  EXPECT_FALSE(platform::HasButton(BoxKind::Ok, BoxAnswer::Retry));
  EXPECT_TRUE(platform::HasButton(BoxKind::RetryCancel, BoxAnswer::Retry));
  EXPECT_TRUE(platform::HasButton(BoxKind::NoYes, BoxAnswer::Yes));
  EXPECT_FALSE(platform::HasButton(BoxKind::NoYes, BoxAnswer::Cancel));
}

}  // namespace
