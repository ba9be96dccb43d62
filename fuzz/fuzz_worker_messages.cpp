// Bytes as the stream between the database layer and its worker: each message read the
// way its receiver reads it. Malformed lengths, counts, tags and texts must end in a
// failed read, never in a crash, a huge allocation or a read past the message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/value.h"
#include "db/worker_wire.h"

namespace {

using mx::db::wire::Kind;
using mx::db::wire::Reader;

void ReadMessage(std::string_view payload) {
    Reader in(payload);
    switch (in.MessageKind()) {
        case Kind::Opened: {
            in.U8();
            in.Error();
            const std::uint32_t count = in.U32();
            for (std::uint32_t i = 0; i < count && in.Ok(); ++i)
                in.Text();
            break;
        }
        case Kind::Columns:
            in.U8();
            in.Columns();
            in.U32();
            in.U32();
            break;
        case Kind::Rows: {
            mx::db::Row row;
            while (in.Ok() && !in.AtEnd())
                in.RowCells(row);
            break;
        }
        case Kind::Done:
            in.U8();
            in.Error();
            break;
        case Kind::Attach:
            in.U32();
            in.Text();
            break;
        case Kind::Checked:
            for (int i = 0; i < 4; ++i)
                in.U64();
            break;
        case Kind::Progress:
            in.U32();
            in.U32();
            break;
        case Kind::AskColumns:
        case Kind::AskQuery:
            in.Text();
            break;
        case Kind::AskScan:
            in.Text();
            in.U8();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Messages one after another, each behind its 32-bit length, as on the socket.
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (rest.size() >= 4) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<std::uint32_t>(
                          static_cast<unsigned char>(rest[static_cast<std::size_t>(i)]))
                      << (8 * i);
        rest.remove_prefix(4);
        if (length == 0 || length > rest.size())
            break;
        ReadMessage(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return 0;
}
