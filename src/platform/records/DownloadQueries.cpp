/*
 * Writes ended downloads to their table and reads them back, newest first or by id. Both reads
 * share one SELECT prefix and one row reader, which have to agree on the column order.
 */
#include "platform/records/DownloadQueries.h"

#include "platform/records/QueryParts.h"

namespace platform::records {
namespace {

// Read takes these columns by position, so a change of order here needs the same change there.
constexpr char const* columns = "SELECT id, address, file, ended_at, succeeded FROM downloads";

PastDownload Read(Statement const& row)
{
    return {row.Number(0), row.Text(1), row.Text(2), row.Number(3), row.Number(4) != 0};
}

} // namespace

// The id in `download` is not written.
void InsertDownload(sqlite3* database, PastDownload const& download)
{
    Statement(database, "INSERT INTO downloads (address, file, ended_at, succeeded) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, download.address)
        .Bind(2, download.file)
        .Bind(3, download.endedAt)
        .Bind(4, static_cast<long long>(download.succeeded))
        .Run();
}

std::vector<PastDownload> ListDownloads(sqlite3* database, int count)
{
    std::vector<PastDownload> downloads;
    // Downloads that ended at the same moment are ordered by the higher id first, which keeps the
    // order stable.
    Statement query(database, (std::string(columns) + " ORDER BY ended_at DESC, id DESC LIMIT ?1").c_str());
    query.Bind(1, static_cast<long long>(count));
    while (query.Step())
        downloads.push_back(Read(query));
    return downloads;
}

std::optional<PastDownload> FindDownload(sqlite3* database, long long id)
{
    Statement query(database, (std::string(columns) + " WHERE id = ?1").c_str());
    query.Bind(1, id);
    // A statement that failed to prepare also ends here, as Step is then false.
    if (!query.Step())
        return std::nullopt;
    return Read(query);
}

void DeleteAllDownloads(sqlite3* database)
{
    Exec(database, "DELETE FROM downloads");
}

} // namespace platform::records
