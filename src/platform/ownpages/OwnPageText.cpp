/*
 * Turns text into the forms the own pages are written in (HTML, query values, local times) and
 * reads their addresses back into a path and fields. QueryValue and ReadOwnPageAddress are
 * counterparts: what one encodes into a link, the other decodes when the link is followed.
 */
#include "platform/ownpages/OwnPageText.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <memory>

namespace platform::ownpages {

std::string Escaped(std::string_view text)
{
    // The length is passed because a view need not end in a null character.
    foundation::GCharPtr escaped(g_markup_escape_text(text.data(), gssize(text.size())));
    return escaped.get();
}

std::string QueryValue(std::string_view text)
{
    // With no extra characters allowed, all but letters, digits and "-._~" are encoded: "a b&c"
    // becomes "a%20b%26c".
    foundation::GCharPtr escaped(g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE));
    return escaped.get();
}

std::string LocalTimeText(long long microseconds, std::optional<int> utcOffsetSeconds, char const* format)
{
    // Whole seconds only: 1500000 microseconds give second 1. A time outside GLib's range gives
    // null, and so "".
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> utc(
        g_date_time_new_from_unix_utc(microseconds / G_USEC_PER_SEC), &g_date_time_unref);
    if (!utc)
        return "";
    std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> zone(
        utcOffsetSeconds ? g_time_zone_new_offset(*utcOffsetSeconds) : g_time_zone_new_local(), &g_time_zone_unref);
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> time(g_date_time_to_timezone(utc.get(), zone.get()),
                                                                  &g_date_time_unref);
    foundation::GCharPtr text(time ? g_date_time_format(time.get(), format) : nullptr);
    return text ? text.get() : "";
}

std::string OwnPageAddress::Field(std::string_view name) const
{
    auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

long long OwnPageAddress::Number(std::string_view name) const
{
    // Reads the leading digits: "12x" gives 12, while a missing field gives 0, the same as a
    // written 0.
    return g_ascii_strtoll(Field(name).c_str(), nullptr, 10);
}

std::optional<OwnPageAddress> ReadOwnPageAddress(std::string_view uri, std::string_view pageAddress)
{
    if (!uri.starts_with(pageAddress))
        return std::nullopt;
    // The query stays encoded until it is split, so an encoded "&" remains within its value:
    // "q=a%26b" gives "a&b".
    foundation::GUriPtr parsed(g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr));
    if (!parsed)
        return std::nullopt;
    OwnPageAddress address;
    address.path = g_uri_get_path(parsed.get());
    if (char const* query = g_uri_get_query(parsed.get())) {
        // The form flag also reads "+" as a space, as forms send it. A malformed query gives null,
        // and the address then has no fields.
        std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> fields(
            g_uri_parse_params(query, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr), &g_hash_table_unref);
        if (fields) {
            GHashTableIter each;
            gpointer name = nullptr;
            gpointer value = nullptr;
            g_hash_table_iter_init(&each, fields.get());
            while (g_hash_table_iter_next(&each, &name, &value))
                address.fields.emplace(static_cast<char const*>(name), static_cast<char const*>(value));
        }
    }
    return address;
}

} // namespace platform::ownpages
