#include <cstdio>
int main() {
    std::fputs("zarvella: the runner is not built yet\n", stderr);
    return 1;
}
