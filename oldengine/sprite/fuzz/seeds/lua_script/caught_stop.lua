while true do pcall(function() while true do s:setPosition(1, 2) end end) end
