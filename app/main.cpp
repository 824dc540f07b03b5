#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("brenu-orvanta %s\n", ORVANTA_VERSION);
    return 0;
  }
  std::printf("BRENU Orvanta - v%s\n", ORVANTA_VERSION);
  return 0;
}
