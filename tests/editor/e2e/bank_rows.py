#!/usr/bin/python3
"""bank_rows.py CSV ID FIELD=VALUE...: the row whose id is ID in a question table CSV (as
`mockexam-bank export` or mdb-export writes it) holds every FIELD=VALUE. Exits 1 and shows
the row when one does not."""
import csv
import sys


def main():
    path, wanted_id, *checks = sys.argv[1:]
    with open(path, newline="", encoding="utf-8") as f:
        rows = [row for row in csv.DictReader(f) if row.get("id") == wanted_id]
    if len(rows) != 1:
        print(f"{len(rows)} rows with id {wanted_id} in {path}", file=sys.stderr)
        sys.exit(1)
    row = rows[0]
    bad = []
    for check in checks:
        field, value = check.split("=", 1)
        if row.get(field) != value:
            bad.append(f"{field} is {row.get(field)!r}, expected {value!r}")
    if bad:
        print(f"question {wanted_id} in {path}: " + "; ".join(bad), file=sys.stderr)
        print(f"the row: {row}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
