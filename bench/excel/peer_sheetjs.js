// Peer for bench_excel: the npm package xlsx reads the workbook and walks every cell of the first
// sheet. Prints the seconds that read and walk took.
const XLSX = require('xlsx');
const start = process.hrtime.bigint();
const wb = XLSX.readFile(process.argv[2]);
const ws = wb.Sheets[wb.SheetNames[0]];
let cells = 0;
for (const row of XLSX.utils.sheet_to_json(ws, { header: 1, raw: true })) {
  for (const v of row) if (v !== undefined && v !== null) cells++;
}
console.log(`${Number(process.hrtime.bigint() - start) / 1e9} ${cells}`);
