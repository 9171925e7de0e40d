#pragma once

#include <QString>

// A bidder page with the four tags and one stale remote variable.
inline QString sampleBidderPage()
{
    return QStringLiteral("<html><head><script>\n"
                          "var before = 1;\n"
                          "// [START SERVER VAR]\n"
                          "   var serverIP = \"0.0.0.0\"; // [SERVERIP here]\n"
                          "   var serverBasePort = 1; // [SERVERBASEPORT here]\n"
                          "   var serverBaseURL = \"x\"; // [SERVERBASEURL here]\n"
                          "   var remoteKVTIP = \"stale\";\n"
                          "var kept = 2;\n"
                          "// [END ALLVAR]\n"
                          "</script></head></html>\n");
}
