// Feeds arbitrary bytes to the frame decoder and to FrameInput; whatever decodes must re-encode to
// exactly the same bytes.
#include "ByteArrayFrameInput.h"
#include "UTFFrame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const QByteArray all(bytes, qsizetype(size));

    QString text;
    QString error;
    if (UTFFrame::decode(bytes, qsizetype(size), text, &error)) {
        if (UTFFrame::encodedLength(text) != qsizetype(size))
            std::abort();
        QByteArray again;
        if (size <= size_t(UTFFrame::MAX_FRAME_BYTES)) {
            if (!UTFFrame::appendFrame(again, text) || again.mid(2) != all)
                std::abort();
        } else if (UTFFrame::appendFrame(again, text) || !again.isEmpty()) {
            std::abort();
        }
    } else if (error.isEmpty()) {
        std::abort();
    }

    ByteArrayFrameInput in(all);
    qsizetype before = in.position();
    while (in.readFrame(text, error)) {
        QByteArray again;
        if (!UTFFrame::appendFrame(again, text) || again != all.mid(before, in.position() - before))
            std::abort();
        before = in.position();
    }
    if (error.isEmpty() || in.position() > all.size())
        std::abort();
    return 0;
}
