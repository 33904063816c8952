#pragma once
// The items the maker's applications share: one SQLite file, "keychain.sqlite" in the maker's
// shared folder (Paths::sharedDataPath()), holding items found by service and account, each with
// a label, a comment, a description and value data kept as bytes. Any of the maker's applications
// (any process of the user) may read and write it at the same time: every operation opens its own
// connection, waits for another writer's lock for up to a few seconds, and writes in one
// transaction, so an item is always one writer's whole item.
//
// The file is created with mode 0600 and narrowed to 0600 when found wider; a path that is not a
// regular file of this user is refused. It is NOT an encrypted store: keep no passwords or keys
// in it. Safe to use from any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct KeychainItem {
    using Bytes = std::vector<uint8_t>;

    std::string service;                 // the item's identifier
    std::string account;                 // the group string the item belongs to
    std::optional<Bytes> label;          // each field is absent or a run of bytes
    std::optional<Bytes> comment;
    std::optional<Bytes> description;
    std::optional<Bytes> data;           // the value data
};

class KeychainStore {
public:
    /// The store of the maker's shared folder.
    static KeychainStore defaultStore();
    /// A store kept in the file at path (created on first use).
    explicit KeychainStore(std::string path);

    /// The item of service and account; nothing when there is none or the store cannot be read (logged).
    std::optional<KeychainItem> findItem(const std::string& service, const std::string& account) const;
    /// Adds the item, or replaces every field of the stored one; false (logged) when it cannot be written.
    bool writeItem(const KeychainItem& item) const;
    /// Removes the item of service and account; true when the store no longer holds it.
    bool deleteItem(const std::string& service, const std::string& account) const;
    /// Reads the item of service and account (empty fields when there is none), lets change edit it
    /// and writes it back, with no other writer in between, not even in another process; false
    /// (logged, nothing written) when the store cannot be read or written.
    bool updateItem(const std::string& service, const std::string& account,
        const std::function<void(KeychainItem&)>& change) const;

    const std::string& path() const { return path_; }

    /// The store's file name inside the shared folder.
    static constexpr const char* kFileName = "keychain.sqlite";
    /// How long an operation waits for another writer, in milliseconds.
    static constexpr int kBusyTimeoutMs = 5000;

private:
    std::string path_;  // the database file
};
