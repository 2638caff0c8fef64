#include <cstdio>

#include "app/WindowMain.h"

int main() {
    std::puts("penguin-shaft: not playable yet");
    return 0;
}
