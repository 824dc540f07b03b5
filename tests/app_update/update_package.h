#pragma once
// Update packages for the tests: a real ZIP of the program's files, signed by the real
// minisign tool with the tests' key (whose public key file the tests' key library carries).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_install/package.h"

namespace orv::test {

// The text of the .sig file that minisign writes for `file`, as base64 (the form the
// release description carries); `legacy` asks for the old form that signs the raw file.
inline std::string minisign_file_signature(const std::filesystem::path& file, bool legacy = false) {
  const std::filesystem::path sig = file.string() + ".minisig";
  std::string command = std::string(MINISIGN_EXE) + " -S " + (legacy ? "-l " : "") + "-s '" + TEST_ENGINE_SECRET_KEY +
                        "' -m '" + file.string() + "' -x '" + sig.string() + "' >/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  std::string text = read_file(sig);
  return base64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A package whose program is a shell script that prints `mark` and its arguments.
inline std::vector<Entry> new_program_entries(const std::string& mark) {
  return {{"brenu-orvanta", "#!/bin/sh\necho \"" + mark + " $*\"\n", S_IFREG | 0755},
          {"brenu-orvanta-window.so", "the new window part"}};
}

}  // namespace orv::test
