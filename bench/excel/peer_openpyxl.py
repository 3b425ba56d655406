"""Peer for bench_excel: openpyxl in read-only mode reads the first sheet and touches every value.
Prints the seconds that load and walk took."""
import sys
import time

import openpyxl

start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = wb.worksheets[0]
cells = 0
for row in ws.iter_rows(values_only=True):
    for value in row:
        if value is not None:
            cells += 1
wb.close()
print(f"{time.perf_counter() - start:.6f} {cells}")
