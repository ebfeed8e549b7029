// Fixture of the relations' tests: an application in the test's folder (the
// current folder), its dictionary loaded as start-up loads it, with the
// system variables and FILEREL in place; every file closed at the end.
#pragma once

#include <unistd.h>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/relations/relation_run.h"
#include "expr/system_variables.h"
#include "foundation/string_area.h"
#include "tests/data/data_fixture.h"

namespace rt {

class RelationsTest : public DataTest {
 protected:
  // The dictionary as "CVDICC.DAT"; other definition files written before
  // are found beside it.
  void StartApplication(const char* dictionary) {
    ASSERT_EQ(chdir(root_.c_str()), 0);
    Write("CVDICC.DAT", dictionary);
    {
      AreaMark mark;
      ASSERT_EQ(loadDictionary(T("T:\\"), T("CV")), 0);
    }
    ASSERT_EQ(defineSystemVariables(), 0);
    InstallRelationRun();
  }

  void TearDown() override {
    closeAllFiles();
    clearDictionary();
    DataTest::TearDown();
  }
};

}  // namespace rt
