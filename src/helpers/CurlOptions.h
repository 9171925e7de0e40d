#pragma once

#include <curl/curl.h>

// The options every HTTP transfer of the console sets: http and https only, also after a redirect, at most
// five redirects followed, no signals (transfers run on worker threads), an HTTP error status a failure.
class CurlOptions
{
public:
    static void setCommon(CURL *curl, const char *url);
};
