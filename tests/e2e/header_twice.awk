# The demo of one case of header_twice.txt, for the shell tests:
#   awk -v codes=LETTERS -f header_twice.awk header_twice.txt short_demo.txt
FNR == NR && /^= / { line[substr($0, 3, 1)] = substr($0, 5); next }
FNR == NR { next }
!/^#/ && first == "" { first = $0; next }
first != "" { rest = rest $0 "\n" }
END {
  line["E"] = first
  for (i = 1; i <= length(codes); i++) print line[substr(codes, i, 1)]
  printf "%s", rest
}
