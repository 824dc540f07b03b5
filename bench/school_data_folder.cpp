// Writes the large school (80 classes, 200 teachers) into a program data folder, for the
// interface's end-to-end checks that open the editor on it:
//   school_data_folder <XDG_DATA_HOME>/brenu-orvanta
// prints the timetable version's id on standard output.
#include <cstdio>
#include <filesystem>

#include "bench/large_school.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: school_data_folder <data folder>\n");
    return 2;
  }
  auto school = orv::bench::large_school_or_report(std::filesystem::path(argv[1]));
  if (!school) return 1;
  std::printf("%lld\n", static_cast<long long>(school->schedule_id));
  return 0;
}
