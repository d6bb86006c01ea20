# Writes a guide (README.md or a page of docs/) as it is installed in the documentation folder,
# beside the pages of docs/: links lead where the pages are installed, commands are the installed
# ones, and what only a source checkout has is left out.
#   awk -v demo=/usr/share/velmora/data_demo -v out=installed/README.md -f installed-guide.awk README.md
# In the source, a part for a source checkout only stands between the lines
# "<!-- source checkout only -->" and "<!-- end of source checkout only -->" (or the file's end);
# other lines that are a whole HTML comment are notes for those who edit the page.
/^<!-- source checkout only -->$/ { skipping = 1; next }
/^<!-- end of source checkout only -->$/ { skipping = 0; next }
skipping { next }
/^<!--.*-->$/ { next }
# A part left out leaves one blank line, not two.
/^$/ && blank { next }
{
    blank = $0 == ""
    gsub(/\[docs\//, "[")
    gsub(/\]\(docs\//, "](")
    gsub(/build\/velmora/, "velmora")
    gsub(/examples\/data_demo/, demo)
    print > out
}
