#include <cstdio>

int main() {
    std::fputs("tellaris-sim: not built yet\n", stderr);
    return 1;
}
