// The floor of a start-up: a program that does nothing but write the bytes it is given (its
// first argument) to standard output in one write and end. It uses no C++ library, so it loads
// the C library and the loader alone.

#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::size_t length = std::strlen(argv[1]);
  return ::write(STDOUT_FILENO, argv[1], length) == static_cast<ssize_t>(length) ? 0 : 1;
}
