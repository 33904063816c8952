#!/usr/bin/env python3
"""Sets an item of the maker's shared store before the application starts, to try a screen sooner.

  python3 scripts/shared-item.py rest-limit 70        play-time limit of the rest screen, in seconds
  python3 scripts/shared-item.py shop-button en       shows the home screen's shop button (language en)

The store is <data folder>/com.vantro.nimbolo/keychain.sqlite, where the data folder is
$APPBOX_HOME_ROOT/data when APPBOX_HOME_ROOT is set, else $XDG_DATA_HOME, else ~/.local/share:
the same folder the application reads.
"""
import os
import sqlite3
import sys

SCHEMA = ("CREATE TABLE IF NOT EXISTS keychain_items (service TEXT NOT NULL, account TEXT NOT NULL, "
          "label BLOB, comment BLOB, description BLOB, data BLOB, PRIMARY KEY (service, account))")
SHOP_URL = "https://shop.appbox.example/"


def store_path():
    root = os.environ.get("APPBOX_HOME_ROOT")
    if root:
        base = os.path.join(root, "data")
    else:
        xdg = os.environ.get("XDG_DATA_HOME", "")
        base = xdg if xdg.startswith("/") else os.path.expanduser("~/.local/share")
    return os.path.join(base, "com.vantro.nimbolo", "keychain.sqlite")


def put(service, account, label, data):
    path = store_path()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    db.execute(SCHEMA)
    db.execute("INSERT OR REPLACE INTO keychain_items VALUES (?, ?, ?, NULL, NULL, ?)",
               (service, account, label.encode(), data.encode()))
    db.commit()
    db.close()
    os.chmod(path, 0o600)
    print(f"{service}: written to {path}")


def main(argv):
    if len(argv) == 3 and argv[1] == "rest-limit" and argv[2].isdigit():
        put("timerest", "KQ7T3WZN8H.com.vantro.timerest", argv[2], "0")
    elif len(argv) == 3 and argv[1] == "shop-button" and argv[2] in ("en", "zh-Hans", "zh-Hant", "ja"):
        put("mallora_iphone_" + argv[2], "KQ7T3WZN8H.com.vantro.mallora.iphone", SHOP_URL, "0")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
