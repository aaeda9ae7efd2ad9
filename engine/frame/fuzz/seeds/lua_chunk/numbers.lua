for _, v in ipairs({2147483647, -2147483648, 4294967296, 1e308, -1e308, 0/0, 1/0, 99999999999999999999}) do
  pcall(function()
    local f = io.open("text.txt") if f then f:read(v) f:seek("set", v) f:close() end
  end)
  pcall(function() for l in io.lines("text.txt") do end end)
  pcall(function() local s = string.rep("x", 10) s:sub(v, v) string.format("%d", v) end)
  pcall(function() loadstring(string.rep(" ", 10)) require("module") print(v, -v) end)
end
