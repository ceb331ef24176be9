// Writes one byte past a heap block on purpose. Registered with WILL_FAIL in the
// sanitizer build: if this ever "passes", AddressSanitizer is not really on.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    (void)argv;
    const std::size_t size = 8 + static_cast<std::size_t>(argc);  // keep the size opaque to the optimiser
    char* block = static_cast<char*>(std::malloc(size));
    std::memset(block, 'x', size + 1);
    std::printf("%c\n", block[size]);
    std::free(block);
    return 0;
}
