#include <cstdio>

int main() {
    std::puts("penguin-shaft: not playable yet");
    return 0;
}
