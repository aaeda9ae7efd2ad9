c = setmetatable({['__c++'] = s['__c++']}, getmetatable(s))
return c:width(), gone.width({['__c++'] = io.stderr})
