// cornered.js: the game on the page players get. The page passes its address's options as
// arguments (app/web_page_start.h).
#include "app/web_page_start.h"

int main(int argc, char** argv) {
    cornered::StartPage(cornered::PageOptionsOf(cornered::ReadPageArguments(argc, argv)));
    return 0;
}
