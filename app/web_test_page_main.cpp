// cornered.js of the test page (app/web_test_page.h): the player's page, and the address's
// --autopilot besides, which the test page's own start-up script passes for ?autopilot=1
// (app/web_test_page_address.js).
#include "app/web_page_start.h"
#include "app/web_test_page.h"

int main(int argc, char** argv) {
    const cornered::RunnerOptions address = cornered::ReadPageArguments(argc, argv);
    cornered::WebPageOptions options = cornered::PageOptionsOf(address);
    options.followAddress = [autopilot = address.autopilot](cornered::WebPageGame& page) {
        return cornered::TestPage().FollowAddress(page, autopilot);
    };
    cornered::StartPage(options);
    return 0;
}
